// The catalogue's pictures, drawn from the items' own models: each item's object on the car prefab (a driver skin,
// a front or a rear part) shown alone in a private studio scene and drawn off-screen to a square picture with a
// transparent background. The picture becomes the item's shop picture (and its silhouette, tinted) and its reward
// picture. Drawn once, at start-up, before the first frame.
//
// The pictures are kept in a cache file between runs, under a key made from the catalogue, the car prefabs and the
// materials they are drawn from and the program that draws them, so a start with a warm cache reads them instead of
// drawing, and a build never shows pictures another build (another renderer or studio) drew into a shared cache
// folder. A cache file with
// another key, a wrong size, a catalogue item it does not match or a bad checksum is not used: the pictures are
// drawn again and the file rewritten.
#pragma once
#include <cstdint>
#include <filesystem>

namespace QuorvelSDKSlim::Shop {

struct ShopsData;

struct ItemPicturesResult {
    int Pictures = 0;
    double Milliseconds = 0.0;
    /// The pictures came from the cache file.
    bool FromCache = false;
};

/// What tells the running build of the game from another: its program file's size and modification time (the
/// pictures come out of the renderer and the studio compiled into it, which no asset shows). 0 when unknown.
uint64_t ProgramStamp();
/// The cache key: the catalogue as read, the car prefabs, every material file, the picture size and the program
/// drawing them (`i_Program`: ProgramStamp(), or another for tests).
uint64_t ItemPicturesKey(const ShopsData& i_Catalogue, int i_Size, uint64_t i_Program = ProgramStamp());
/// Reads the pictures from the cache file when it holds this key and matches the catalogue item by item, else
/// draws them (as RenderItemPictures) and writes the file. Needs a current GL context like drawing does, so
/// headless runs without a window stay as they were.
ItemPicturesResult LoadOrRenderItemPictures(ShopsData& io_Catalogue, const std::filesystem::path& i_CacheFile,
                                            int i_Size = 256, uint64_t i_Program = ProgramStamp());

/// Draws a picture of every item whose model is found on the car prefab and sets it as the item's `ShopSprite` and
/// `RewardSprite`. Needs a current GL context: without one (headless runs without a window) nothing is drawn and
/// the items keep the pictures they have.
ItemPicturesResult RenderItemPictures(ShopsData& io_Catalogue, int i_Size = 256);

} // namespace QuorvelSDKSlim::Shop
