/*
 * Converts single JSON values into C++ values, refusing what does not fit instead of clamping it.
 * Errors leave through ReadContext::Fail, which throws, so nothing after a failed check runs.
 * Numbers bound for floats pass through Number, and vectors, rectangles and colour lists through
 * Floats, which adds the element's index to the error path.
 */
#include "engine/assets/detail/Json.h"

#include <cmath>
#include <limits>

#include "engine/assets/Assets.h"
#include "engine/assets/ComponentTypes.h"

namespace engine {

namespace {
[[noreturn]] void Expected(const Json& j, ReadContext& c, const char* what) {
    c.Fail(std::string("expected ") + what + ", got " + (j.is_null() ? "null" : j.type_name()));
}

// Reads a double first because the cast to float is only defined within float's range: 1e39 is a
// valid double but exceeds the float maximum of about 3.4e38, so it fails here.
float Number(const Json& j, ReadContext& c) {
    if (!j.is_number()) Expected(j, c, "a number");
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max())) c.Fail("number out of range");
    return float(v);
}

// `out` needs room for maxCount floats. With fewer elements, the rest of `out` keeps what the
// caller put there, which the colour reader relies on for alpha.
void Floats(const Json& j, ReadContext& c, float* out, size_t minCount, size_t maxCount, const char* what) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) Expected(j, c, what);
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(c, i);
        out[i] = Number(j[i], c);
    }
}
} // namespace

void ReadValue(const Json& j, bool& o, ReadContext& c) {
    if (!j.is_boolean()) Expected(j, c, "true or false");
    o = j.get<bool>();
}

void ReadValue(const Json& j, int& o, ReadContext& c) {
    if (!j.is_number_integer()) Expected(j, c, "a whole number");
    // Tested while still unsigned: 18446744073709551615 would become -1 as an int64_t and pass the
    // range test below.
    if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT32_MAX)) c.Fail("number out of range");
    int64_t v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) c.Fail("number out of range");
    o = int(v);
}

void ReadValue(const Json& j, int64_t& o, ReadContext& c) {
    if (!j.is_number_integer()) Expected(j, c, "a whole number");
    if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX)) c.Fail("number out of range");
    o = j.get<int64_t>();
}

void ReadValue(const Json& j, float& o, ReadContext& c) { o = Number(j, c); }

void ReadValue(const Json& j, double& o, ReadContext& c) {
    if (!j.is_number()) Expected(j, c, "a number");
    o = j.get<double>();
    if (!std::isfinite(o)) c.Fail("number out of range");
}

void ReadValue(const Json& j, std::string& o, ReadContext& c) {
    if (!j.is_string()) Expected(j, c, "a string");
    o = j.get<std::string>();
}

void ReadValue(const Json& j, Vector2& o, ReadContext& c) {
    float v[2];
    Floats(j, c, v, 2, 2, "[x, y]");
    o = {v[0], v[1]};
}

void ReadValue(const Json& j, Vector3& o, ReadContext& c) {
    float v[3];
    Floats(j, c, v, 3, 3, "[x, y, z]");
    o = {v[0], v[1], v[2]};
}

void ReadValue(const Json& j, Vector4& o, ReadContext& c) {
    float v[4];
    Floats(j, c, v, 4, 4, "[x, y, z, w]");
    o = {v[0], v[1], v[2], v[3]};
}

void ReadValue(const Json& j, Quaternion& o, ReadContext& c) {
    Vector3 e;
    // Tested here as well so that the message mentions Euler degrees; the Vector3 reader would
    // only ask for [x, y, z].
    if (!j.is_array() || j.size() != 3) Expected(j, c, "Euler angles [x, y, z] in degrees");
    ReadValue(j, e, c);
    o = Quaternion::Euler(e);
}

void ReadValue(const Json& j, Color& o, ReadContext& c) {
    if (j.is_string()) {
        if (!Color::TryParseHex(j.get_ref<const std::string&>().c_str(), o))
            c.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return;
    }
    // Alpha starts at 1, so [1, 0.5, 0] gives an opaque colour.
    float v[4] = {0, 0, 0, 1};
    Floats(j, c, v, 3, 4, "a colour \"#RRGGBB\" or [r, g, b, a]");
    o = {v[0], v[1], v[2], v[3]};
}

void ReadValue(const Json& j, Rect& o, ReadContext& c) {
    float v[4];
    Floats(j, c, v, 4, 4, "[x, y, width, height]");
    o = {v[0], v[1], v[2], v[3]};
}

// Null and the empty string both leave the reference unset. Any other name must exist when the
// field is read, so a mistyped one fails at the field that holds it.
void ReadValue(const Json& j, TemplateRef& o, ReadContext& c) {
    if (j.is_null()) {
        o = {};
        return;
    }
    if (!j.is_string()) Expected(j, c, "a template name");
    std::string name = j.get<std::string>();
    if (!name.empty() && !Assets::Exists(name)) c.Fail("no template \"" + name + "\" under the asset root");
    o.Name = std::move(name);
}

} // namespace engine
