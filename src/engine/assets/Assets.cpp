#include "engine/assets/Assets.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct AssetState {
    fs::path Root;
    bool RootSet = false;
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> Cache;
};

AssetState& State() {
    static AssetState state;
    return state;
}

fs::path DefaultRoot() {
    if (const char* env = std::getenv("GEARSAW_ASSETS"); env && *env) return env;
    std::error_code ec;
    // An installed binary uses its own assets: <prefix>/bin/gearsaw -> <prefix>/share/gearsaw/assets, even while
    // the source tree it was built from is still there.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path installed = self.parent_path().parent_path() / "share" / "gearsaw" / "assets";
        if (fs::is_directory(installed, ec)) return installed;
    }
#ifdef GEARSAW_SOURCE_ASSETS
    if (fs::is_directory(GEARSAW_SOURCE_ASSETS, ec)) return GEARSAW_SOURCE_ASSETS;
#endif
#ifdef GEARSAW_INSTALL_ASSETS
    if (fs::is_directory(GEARSAW_INSTALL_ASSETS, ec)) return GEARSAW_INSTALL_ASSETS;
#endif
    return "assets";
}

// Line and column of a byte offset, for parse errors a designer can find.
std::string Where(std::string_view text, size_t offset) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n')
            ++line, col = 1;
        else
            ++col;
    }
    return "line " + std::to_string(line) + " column " + std::to_string(col);
}

// Builds the tree of a JSON text as nlohmann's own reader does, refusing what that reader lets through: nesting
// deeper than Assets::kMaxJsonDepth (every later reader recurses over the tree), a key twice in one object (the
// second would silently win) and numbers too big for a double (they would read as infinity).
class StrictBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit StrictBuilder(nlohmann::json& o_Root) : m_Root(o_Root) {}

    bool null() override { return Value(nullptr); }
    bool boolean(bool i_Value) override { return Value(i_Value); }
    bool number_integer(number_integer_t i_Value) override { return Value(i_Value); }
    bool number_unsigned(number_unsigned_t i_Value) override { return Value(i_Value); }
    bool number_float(number_float_t i_Value, const string_t&) override {
        if (!std::isfinite(i_Value)) return Fail("number out of range");
        return Value(i_Value);
    }
    bool string(string_t& i_Value) override { return Value(std::move(i_Value)); }
    bool binary(binary_t& i_Value) override { return Value(std::move(i_Value)); }
    bool start_object(std::size_t) override {
        if (!Value(nlohmann::json::object())) return false;
        m_Keys.emplace_back();
        return Open();
    }
    bool key(string_t& i_Key) override {
        if (!m_Keys.back().insert(i_Key).second) return Fail("key \"" + i_Key + "\" appears twice in one object");
        m_Key = &(*m_Stack.back())[i_Key];
        return true;
    }
    bool end_object() override {
        m_Keys.pop_back();
        m_Stack.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return Value(nlohmann::json::array()) && Open(); }
    bool end_array() override {
        m_Stack.pop_back();
        return true;
    }
    bool parse_error(std::size_t i_Position, const std::string&, const nlohmann::detail::exception& i_Error) override {
        m_ErrorAt = i_Position;
        // A number too big for a double is well-formed JSON; it is refused as out of range, not as malformed.
        if (std::strstr(i_Error.what(), "number overflow")) m_Refusal = "number out of range";
        return false;
    }

    // Why the text was refused when the reader itself found no fault; empty otherwise.
    const std::string& Refusal() const { return m_Refusal; }
    std::size_t ErrorAt() const { return m_ErrorAt; }

private:
    bool Fail(std::string i_Why) {
        m_Refusal = std::move(i_Why);
        return false;
    }
    // Places a value in the open list or under the key just read; the new value becomes the one to open.
    template <class V> bool Value(V&& i_Value) {
        if (m_Stack.empty()) {
            m_Root = nlohmann::json(std::forward<V>(i_Value));
            m_Last = &m_Root;
        } else if (m_Stack.back()->is_array()) {
            m_Stack.back()->emplace_back(std::forward<V>(i_Value));
            m_Last = &m_Stack.back()->back();
        } else {
            *m_Key = nlohmann::json(std::forward<V>(i_Value));
            m_Last = m_Key;
        }
        return true;
    }
    bool Open() {
        if (m_Stack.size() >= Assets::kMaxJsonDepth)
            return Fail("nested deeper than " + std::to_string(Assets::kMaxJsonDepth) + " levels");
        m_Stack.push_back(m_Last);
        return true;
    }

    nlohmann::json& m_Root;
    std::vector<nlohmann::json*> m_Stack;
    std::vector<std::set<std::string>> m_Keys;
    nlohmann::json* m_Key = nullptr;
    nlohmann::json* m_Last = nullptr;
    std::string m_Refusal;
    std::size_t m_ErrorAt = 0;
};

// Reads a whole asset file, opening it only when it is a regular file: a pipe or a device in its place would hang
// the game or feed it without end. False with the reason otherwise.
bool ReadRegularFile(const fs::path& i_Path, std::string& o_Text, std::string& o_Error) {
    const int fd = open(i_Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        o_Error = errno == ENOENT ? "file not found" : std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        o_Error = "not a regular file";
        return false;
    }
    o_Text.resize(size_t(info.st_size));
    size_t done = 0;
    while (done < o_Text.size()) {
        const ssize_t n = read(fd, o_Text.data() + done, o_Text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    o_Text.resize(done);
    close(fd);
    return true;
}

} // namespace

void Assets::SetRoot(const fs::path& i_Root) {
    State().Root = i_Root;
    State().RootSet = true;
    ClearCache();
}

const fs::path& Assets::Root() {
    AssetState& s = State();
    if (!s.RootSet) {
        s.Root = DefaultRoot();
        s.RootSet = true;
    }
    return s.Root;
}

fs::path Assets::Resolve(std::string_view i_Name) {
    const std::string name(i_Name);
    if (name.empty()) throw AssetError("(asset name)", "", "empty asset name");
    if (name.find('\0') != std::string::npos || name.find('\\') != std::string::npos)
        throw AssetError(name, "", "asset names use '/' and no control characters");
    fs::path rel(name);
    if (rel.is_absolute()) throw AssetError(name, "", "asset names are relative to the asset root");
    for (const auto& part : rel)
        if (part == "..") throw AssetError(name, "", "asset names may not leave the asset root");
    fs::path full = Root() / rel;
    std::error_code ec;
    fs::path canonRoot = fs::weakly_canonical(Root(), ec);
    fs::path canonFull = fs::weakly_canonical(full, ec);
    if (!ec) {
        auto r = canonRoot.native(), f = canonFull.native();
        if (f.compare(0, r.size(), r) != 0) throw AssetError(name, "", "asset resolves outside the asset root");
    }
    return full;
}

bool Assets::Exists(std::string_view i_Name) {
    try {
        std::error_code ec;
        return fs::is_regular_file(Resolve(i_Name), ec);
    } catch (const AssetError&) {
        return false;
    }
}

nlohmann::json Assets::ParseJson(std::string_view i_Text, const std::string& i_Name) {
    nlohmann::json root;
    StrictBuilder builder(root);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(i_Text.begin(), i_Text.end(), &builder, nlohmann::json::input_format_t::json,
                                       true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::exception& e) {
        throw AssetError(i_Name, "", std::string("malformed JSON: ") + e.what());
    }
    if (ok) return root;
    const size_t at = builder.ErrorAt();
    if (!builder.Refusal().empty() && at > 0)
        throw AssetError(i_Name, "", builder.Refusal() + " at " + Where(i_Text, at - 1));
    if (!builder.Refusal().empty()) throw AssetError(i_Name, "", builder.Refusal());
    throw AssetError(i_Name, "", "malformed JSON at " + Where(i_Text, at > 0 ? at - 1 : 0));
}

const nlohmann::json& Assets::LoadJson(std::string_view i_Name) {
    AssetState& s = State();
    if (auto it = s.Cache.find(i_Name); it != s.Cache.end()) return *it->second;
    fs::path file = Resolve(i_Name);
    std::string text, error;
    if (!ReadRegularFile(file, text, error))
        throw AssetError(std::string(i_Name), "", error + " under " + Root().string());
    auto parsed = std::make_unique<nlohmann::json>(ParseJson(text, std::string(i_Name)));
    const nlohmann::json& ref = *parsed;
    s.Cache.emplace(std::string(i_Name), std::move(parsed));
    return ref;
}

void Assets::ClearCache() { State().Cache.clear(); }

} // namespace engine
