// Writing a whole output file (screenshots, reports) with every step checked, down to its close.
#pragma once
#include <string>
#include <string_view>

namespace engine {

/// Writes the bytes as the whole file at the path, replacing it. False, with the reason, when any write or the close
/// fails (a full disk, a read-only folder); a partly written regular file is then removed, never left truncated.
bool WriteWholeFile(const std::string& i_Path, std::string_view i_Bytes, std::string& o_Error);

} // namespace engine
