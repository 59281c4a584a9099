/*
 * Gives the catalogue's items their pictures, from a cache file when it fits and by drawing them
 * otherwise. LoadOrRenderItemPictures makes a key first and offers the file to ReadCache; when
 * that refuses, DrawPictures draws the items, CacheBytes packs what was drawn and WriteCache
 * replaces the file. RenderItemPictures uses the same drawing without touching a file. Both ways
 * set ShopSprite and RewardSprite on the catalogue's own items, and both do nothing without a
 * current GL context. CacheBytes and ReadCache must agree on the order and width of the fields.
 */
#include "shop/ItemPictures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Sprite.h"
#include "shop/ShopsData.h"

namespace QuorvelSDKSlim::Shop {
namespace {

// A bot's car: every model of the player's car, and no selector reaching for the shop or the store.
constexpr const char* kCarPrefab = "prefabs/BotCar.json";

/// The object on the car under which the models of an item type hang.
const char* ModelParentName(eItemType i_Type) {
    switch (i_Type) {
    case eItemType::Skin:
        return "Driver";
    case eItemType::Front:
        return "FrontParts";
    case eItemType::Rear:
        return "BackParts";
    }
    return "";
}

/// Leaves only the path from the car's root to the model active, so the model is drawn alone.
void ShowAlone(engine::GameObject* i_Car, engine::GameObject* i_Model) {
    // Climbs from the model to the car and, at each level, leaves one child active. For model A
    // beside B under FrontParts, the first round turns B off, and the second turns Driver and
    // BackParts off. The model's own children are not touched, and each node on the path is turned
    // on again, so a model hidden for an earlier item comes back.
    for (engine::GameObject* node = i_Model; node && node != i_Car; node = node->Parent()) {
        engine::GameObject* parent = node->Parent();
        if (!parent) break;
        for (int i = 0; i < parent->ChildCount(); ++i) parent->Child(i)->SetActive(parent->Child(i) == node);
        node->SetActive(true);
    }
}

/// The world box round the model's drawn meshes; false when it draws nothing.
bool DrawnBounds(engine::GameObject* i_Model, std::vector<engine::MeshRenderer*>& io_Renderers,
                 engine::Bounds& o_Bounds) {
    io_Renderers.clear();
    // Inactive objects are left out, so ShowAlone has to run first; otherwise the other models
    // would widen the box.
    i_Model->GetComponentsInChildren(io_Renderers, false);
    bool any = false;
    for (const engine::MeshRenderer* r : io_Renderers) {
        if (!r->RenderMesh()) continue;
        const engine::Bounds b = r->Bounds();
        // The first mesh sets the box outright, so whatever o_Bounds held before does not count.
        // When no renderer has a mesh, o_Bounds is left as it was.
        if (!any) {
            o_Bounds = b;
            any = true;
        } else {
            o_Bounds.Encapsulate(b);
        }
    }
    return any;
}

// What the cache file needs of one picture. It holds copies, because the pixel buffer in
// DrawPictures is used again for the next item.
struct DrawnPicture {
    eItemType Type;
    int Index;
    std::string Name;
    std::vector<uint8_t> Pixels;
};

ItemPicturesResult DrawPictures(ShopsData& io_Catalogue, int i_Size, std::vector<DrawnPicture>* o_Drawn);

} // namespace

ItemPicturesResult RenderItemPictures(ShopsData& io_Catalogue, int i_Size) {
    // Null means that no pixels are kept, as there is no cache file to write.
    return DrawPictures(io_Catalogue, i_Size, nullptr);
}

namespace {

ItemPicturesResult DrawPictures(ShopsData& io_Catalogue, int i_Size, std::vector<DrawnPicture>* o_Drawn) {
    ItemPicturesResult result;
    if (engine::Window::CurrentContextSerial() == 0) return result;
    const auto started = std::chrono::steady_clock::now();
    // Remembered here so that it can be made current again once the studio scene is gone.
    engine::Scene* game = engine::Scene::Current();
    {
        // A scene of its own: the car's bodies, random draws and objects never reach the game's.
        engine::Scene studio;
        engine::GameObject* car = engine::Instantiate(engine::TemplateRef{kCarPrefab});
        engine::GameObject* sun = studio.CreateGameObject("Studio Sun");
        sun->GetTransform()->SetEulerAngles({50, -30, 0});
        sun->AddComponent<engine::Light>();
        engine::RenderSettings& settings = studio.Module<engine::SceneRenderer>().Settings;
        settings.AmbientMode = engine::eAmbientMode::Flat;
        settings.AmbientLight = engine::Color(0.55f, 0.55f, 0.6f);
        settings.Fog = false;
        engine::GameObject* eye = studio.CreateGameObject("Studio Camera");
        auto* camera = eye->AddComponent<engine::Camera>();
        // Each picture is drawn by an explicit RenderNow below, so the camera itself stays
        // disabled.
        camera->SetEnabled(false);
        camera->FieldOfView = 30.0f;
        camera->BackgroundColor = engine::Color(0, 0, 0, 0);
        engine::RenderTexture target(i_Size, i_Size);
        camera->TargetTexture = &target;
        std::vector<engine::MeshRenderer*> renderers;
        std::vector<uint8_t> pixels;
        for (auto& [type, shop] : io_Catalogue.ShopData) {
            // Without a car or the type's parent object the whole type is skipped, and its items
            // keep the pictures they have.
            engine::GameObject* parent = car ? car->FindDescendant(ModelParentName(type)) : nullptr;
            if (!parent) continue;
            for (ItemData& item : shop.MutableItems()) {
                // Searched below the type's own parent, so a model of the same name under another
                // type is not taken.
                engine::GameObject* model = parent->FindDescendant(item.Name);
                if (!model) continue;
                ShowAlone(car, model);
                engine::Bounds bounds;
                if (!DrawnBounds(model, renderers, bounds)) continue;
                // Three quarters from the front and a little above, far enough for the whole box to fit.
                const float radius = std::max(0.05f, bounds.extents.Magnitude());
                // The radius is that of a sphere round the box, and the sine gives the distance at
                // which the view's edges touch that sphere. With a 30 degree view and a radius of
                // 1 this is 1 / sin 15° = 3.86, and the 5 percent margin makes it 4.06.
                const float distance = radius / std::sin(camera->FieldOfView * 0.5f * engine::Mathf::Deg2Rad) * 1.05f;
                const engine::Vector3 towards = engine::Vector3(0.55f, 0.45f, 1.0f).Normalized();
                eye->GetTransform()->SetPosition(bounds.center + towards * distance);
                eye->GetTransform()->LookAt(bounds.center);
                // The clip planes lie two radii before and behind the centre, so the whole sphere
                // is between them: for a radius of 1, about 2.06 and 6.06. The lower limit keeps
                // the near plane above zero should the field of view be made much wider.
                camera->NearClipPlane = std::max(0.01f, distance - radius * 2.0f);
                camera->FarClipPlane = distance + radius * 2.0f;
                // A failed draw or read-back skips only this item: it is not counted, not cached,
                // and its sprites stay as they were.
                if (!studio.Module<engine::SceneRenderer>().RenderNow(*camera)) continue;
                if (!target.ReadPixels(pixels)) continue;
                std::shared_ptr<engine::Texture> picture = engine::Texture::FromPixels(i_Size, i_Size, pixels.data());
                if (o_Drawn) o_Drawn->push_back({type, item.Index, item.Name, pixels});
                item.ShopSprite = engine::Sprite::FromTexture(std::move(picture));
                // Both uses share one sprite, so each item costs one texture.
                item.RewardSprite = item.ShopSprite;
                ++result.Pictures;
            }
        }
        // The target is declared after the studio and so is destroyed before it; the camera must
        // not keep pointing at it.
        camera->TargetTexture = nullptr;
    }
    if (game) game->MakeCurrent();
    result.Milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return result;
}

} // namespace

// ----- the cache file -----
//
// "GSIP", format, key, picture size, count, then per picture: type, index, name length, name, size² RGBA pixels;
// last the FNV-1a checksum of everything before it.

namespace {

// Four bytes with no terminating zero, so code that uses it has to pass its size.
constexpr char kMagic[4] = {'G', 'S', 'I', 'P'};
// Raised whenever the drawing itself changes (studio light, framing), which the key cannot see.
constexpr uint32_t kFormat = 1;
constexpr uint64_t kFnvOffset = 1469598103934665603ull, kFnvPrime = 1099511628211ull;

// Takes the hash so far, so calls can be chained: hashing A and then B gives the same as hashing A
// and B joined. Nothing marks the border between two pieces.
uint64_t Fnv(uint64_t i_Hash, const void* i_Data, size_t i_Size) {
    const auto* bytes = static_cast<const unsigned char*>(i_Data);
    for (size_t i = 0; i < i_Size; ++i) i_Hash = (i_Hash ^ bytes[i]) * kFnvPrime;
    return i_Hash;
}

uint64_t HashFile(uint64_t i_Hash, const std::filesystem::path& i_Path) {
    std::ifstream in(i_Path, std::ios::binary);
    // A file that cannot be opened counts as empty, but its name still enters the hash.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the file name counts, not its folder, so the same assets in another place give the same
    // key.
    const std::string name = i_Path.filename().string();
    i_Hash = Fnv(i_Hash, name.data(), name.size());
    return Fnv(i_Hash, bytes.data(), bytes.size());
}

// Appends the value's bytes as they lie in memory, in the machine's own byte order. Callers cast
// to a fixed-width type, which must be the one that ReadCache asks Get for.
template <class T> void Put(std::string& o_Bytes, T i_Value) {
    o_Bytes.append(reinterpret_cast<const char*>(&i_Value), sizeof i_Value);
}

/// Reads values in order; any read past the end fails the whole file.
struct Reader {
    // Only a reference: the bytes must outlive the reader and the pointers Take returns.
    const std::string& Bytes;
    size_t At = 0;
    bool Ok = true;
    template <class T> T Get() {
        T value{};
        // After one failure each later read fails too and gives zero, so a caller may read several
        // fields and check Ok once.
        if (!Ok || At + sizeof value > Bytes.size()) {
            Ok = false;
            return value;
        }
        std::memcpy(&value, Bytes.data() + At, sizeof value);
        At += sizeof value;
        return value;
    }
    // Returns a pointer into Bytes, without a copy and without a terminating zero, or null when
    // too few bytes are left.
    const char* Take(size_t i_Size) {
        if (!Ok || At + i_Size > Bytes.size()) {
            Ok = false;
            return nullptr;
        }
        const char* data = Bytes.data() + At;
        At += i_Size;
        return data;
    }
};

/// The most pictures a file for this catalogue can hold: one per item.
int PictureCount(const ShopsData& i_Catalogue) {
    int count = 0;
    for (const auto& entry : i_Catalogue.ShopData) count += int(entry.second.Items().size());
    return count;
}

/// Sets the pictures from the file's bytes; false (and nothing set) when the file is not for this catalogue.
bool ReadCache(const std::string& i_Bytes, uint64_t i_Key, int i_Size, ShopsData& io_Catalogue, int& o_Pictures) {
    // The size is checked first: with fewer than 12 bytes (4 of magic, 8 of checksum) the
    // subtraction below could wrap round.
    if (i_Bytes.size() < sizeof kMagic + sizeof(uint64_t) || std::memcmp(i_Bytes.data(), kMagic, sizeof kMagic) != 0)
        return false;
    const size_t body = i_Bytes.size() - sizeof(uint64_t);
    uint64_t stored = 0;
    std::memcpy(&stored, i_Bytes.data() + body, sizeof stored);
    if (Fnv(kFnvOffset, i_Bytes.data(), body) != stored) return false;
    Reader in{i_Bytes};
    in.Take(sizeof kMagic);
    // The operands of || run from left to right, so the fields are read in file order. Changing
    // the order of the tests would change what is read.
    if (in.Get<uint32_t>() != kFormat || in.Get<uint64_t>() != i_Key || in.Get<int32_t>() != i_Size) return false;
    const int count = in.Get<int32_t>();
    // Ok has to be tested as well, since a failed read gives a count of 0, which would pass the
    // other two tests.
    if (!in.Ok || count < 0 || count > PictureCount(io_Catalogue)) return false;
    // Four bytes a pixel: a size of 256 gives 262144 bytes. The factors are widened before they
    // are multiplied.
    const size_t pixelBytes = size_t(i_Size) * size_t(i_Size) * 4;
    struct Found {
        ItemData* Item;
        const char* Pixels;
    };
    // Matches are gathered first and applied after the last check, so a bad record late in the
    // file leaves no item changed. The entries point into the catalogue and into i_Bytes, and both
    // stay as they are until the loop below is done.
    std::vector<Found> found;
    for (int i = 0; i < count; ++i) {
        const auto type = eItemType(in.Get<int32_t>());
        const int index = in.Get<int32_t>();
        const uint32_t nameLength = in.Get<uint32_t>();
        const char* name = in.Take(nameLength);
        const char* pixels = in.Take(pixelBytes);
        // Tested before name and pixels are used, as either may be null after a failed read.
        if (!in.Ok) return false;
        auto shop = io_Catalogue.ShopData.find(type);
        if (shop == io_Catalogue.ShopData.end() || index < 0 || index >= int(shop->second.Items().size())) return false;
        // The stored index is taken as the position in the type's list; the name must then agree,
        // or the whole file is refused.
        ItemData& item = shop->second.MutableItems()[size_t(index)];
        if (item.Name != std::string_view(name, nameLength)) return false;
        found.push_back({&item, pixels});
    }
    // The records must end exactly where the checksum begins; bytes left over refuse the file.
    if (in.At != body) return false;
    for (const Found& f : found) {
        f.Item->ShopSprite = engine::Sprite::FromTexture(
            engine::Texture::FromPixels(i_Size, i_Size, reinterpret_cast<const uint8_t*>(f.Pixels)));
        f.Item->RewardSprite = f.Item->ShopSprite;
    }
    o_Pictures = count;
    return true;
}

// The fields before the pictures take 24 bytes, and each picture takes 12 bytes, its name and its
// pixels. One picture named "Saw" at size 2 adds 12 + 3 + 16 = 31 bytes, so that file is 24 + 31 +
// 8 = 63 bytes long.
std::string CacheBytes(const std::vector<DrawnPicture>& i_Drawn, uint64_t i_Key, int i_Size) {
    std::string bytes(kMagic, sizeof kMagic);
    Put(bytes, kFormat);
    Put(bytes, i_Key);
    Put(bytes, int32_t(i_Size));
    Put(bytes, int32_t(i_Drawn.size()));
    for (const DrawnPicture& p : i_Drawn) {
        Put(bytes, int32_t(p.Type));
        Put(bytes, int32_t(p.Index));
        Put(bytes, uint32_t(p.Name.size()));
        bytes += p.Name;
        bytes.append(reinterpret_cast<const char*>(p.Pixels.data()), p.Pixels.size());
    }
    // The checksum is worked out before Put appends it, so it covers just the bytes that ReadCache
    // calls the body.
    Put(bytes, Fnv(kFnvOffset, bytes.data(), bytes.size()));
    return bytes;
}

/// Written beside the file and renamed over it, so a reader never sees half a file.
void WriteCache(const std::filesystem::path& i_File, const std::string& i_Bytes) {
    const std::filesystem::path partial = i_File.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(i_Bytes.data(), std::streamsize(i_Bytes.size()));
        // Closed before the test, so that an error in writing out the last buffered bytes is seen
        // too.
        out.close();
        if (!out) {
            engine::Log::Warning("shop: cannot write the picture cache {}", partial.string());
            std::error_code ec;
            std::filesystem::remove(partial, ec);
            return;
        }
    }
    std::error_code ec;
    // The partial file lies in the same folder, so the rename need not move data between file
    // systems. If it fails, the old cache file is left in place.
    std::filesystem::rename(partial, i_File, ec);
    if (ec) {
        engine::Log::Warning("shop: cannot write the picture cache {}: {}", i_File.string(), ec.message());
        // Comes after the warning, because it overwrites ec.
        std::filesystem::remove(partial, ec);
    }
}

} // namespace

uint64_t ProgramStamp() {
    // Every engineer's build on a machine shares the user's cache folder: without this, a run showed the pictures
    // of whichever build drew them last, and two runs of one build could differ.
    std::error_code ec;
    // The link names the running program on Linux. Where it cannot be read the stamp is 0, and the
    // key then does not tell one build from another.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return 0;
    const uint64_t size = std::filesystem::file_size(program, ec);
    if (ec) return 0;
    const auto written = std::filesystem::last_write_time(program, ec);
    if (ec) return 0;
    const int64_t ticks = written.time_since_epoch().count();
    return Fnv(Fnv(kFnvOffset, &size, sizeof size), &ticks, sizeof ticks);
}

uint64_t ItemPicturesKey(const ShopsData& i_Catalogue, int i_Size, uint64_t i_Program) {
    // The format starts the key as well as standing in the file, so raising it changes both.
    uint64_t hash = Fnv(kFnvOffset, &kFormat, sizeof kFormat);
    hash = Fnv(hash, &i_Size, sizeof i_Size);
    hash = Fnv(hash, &i_Program, sizeof i_Program);
    // The catalogue as read: every item's type, place and name (the models are found by name).
    for (const auto& [type, shop] : i_Catalogue.ShopData)
        for (const ItemData& item : shop.Items()) {
            const int32_t values[2] = {int32_t(type), int32_t(item.Index)};
            hash = Fnv(hash, values, sizeof values);
            // The extra byte is the name's terminating zero, which marks where the name ends
            // before the next item's numbers follow.
            hash = Fnv(hash, item.Name.data(), item.Name.size() + 1);
        }
    for (const char* prefab : {kCarPrefab, "prefabs/Car.json"}) hash = HashFile(hash, engine::Assets::Resolve(prefab));
    // The materials the models are drawn with, in name order.
    std::vector<std::filesystem::path> materials;
    std::error_code ec;
    // A missing folder gives an empty loop instead of an exception, and no material then enters
    // the key.
    for (const auto& entry : std::filesystem::directory_iterator(engine::Assets::Resolve("materials"), ec))
        if (entry.is_regular_file()) materials.push_back(entry.path());
    // A folder is listed in no fixed order; unsorted, the same files could give another key on the
    // next run.
    std::sort(materials.begin(), materials.end());
    for (const auto& file : materials) hash = HashFile(hash, file);
    return hash;
}

ItemPicturesResult LoadOrRenderItemPictures(ShopsData& io_Catalogue, const std::filesystem::path& i_CacheFile,
                                            int i_Size, uint64_t i_Program) {
    ItemPicturesResult result;
    if (engine::Window::CurrentContextSerial() == 0) return result;
    const auto started = std::chrono::steady_clock::now();
    const uint64_t key = ItemPicturesKey(io_Catalogue, i_Size, i_Program);
    // An empty path turns the cache off, for reading here and for writing below.
    if (!i_CacheFile.empty()) {
        std::ifstream in(i_CacheFile, std::ios::binary);
        if (in) {
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (ReadCache(bytes, key, i_Size, io_Catalogue, result.Pictures)) {
                result.FromCache = true;
                result.Milliseconds =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
                return result;
            }
            engine::Log::Info("shop: the picture cache {} is out of date or damaged; drawing the pictures again",
                              i_CacheFile.string());
        }
    }
    std::vector<DrawnPicture> drawn;
    // Replaces the whole result, so FromCache is false from here on.
    result = DrawPictures(io_Catalogue, i_Size, &drawn);
    // When nothing was drawn, no file is written and an existing one stays.
    if (!i_CacheFile.empty() && !drawn.empty()) WriteCache(i_CacheFile, CacheBytes(drawn, key, i_Size));
    // Overwrites the drawing time with the whole time, including the key, the attempt to read and
    // the writing.
    result.Milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return result;
}

} // namespace QuorvelSDKSlim::Shop
