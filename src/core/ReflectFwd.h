// Lets a header declare `static void Reflect(engine::FieldList<T>&)` without pulling in the JSON reader.
#pragma once

namespace engine {
template <class T> class FieldList;
class ReadContext;
} // namespace engine
