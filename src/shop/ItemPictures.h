// The catalogue's pictures, drawn from the items' own models: each item's object on the car prefab (a driver skin,
// a front or a rear part) shown alone in a private studio scene and drawn off-screen to a square picture with a
// transparent background. The picture becomes the item's shop picture (and its silhouette, tinted) and its reward
// picture. Drawn once, at start-up, before the first frame.
#pragma once

namespace QuorvelSDKSlim::Shop {

struct ShopsData;

struct ItemPicturesResult {
    int Pictures = 0;
    double Milliseconds = 0.0;
};

/// Draws a picture of every item whose model is found on the car prefab and sets it as the item's `ShopSprite` and
/// `RewardSprite`. Needs a current GL context: without one (headless runs without a window) nothing is drawn and
/// the items keep the pictures they have.
ItemPicturesResult RenderItemPictures(ShopsData& io_Catalogue, int i_Size = 256);

} // namespace QuorvelSDKSlim::Shop
