#pragma once

#include <string>

namespace Tovu
{

// The small copy of a picture the gallery's cards show, made once when the picture is kept.
struct Thumbnail
{
    std::string png;
    int width = 0;
    int height = 0;
};

// The largest sides of a thumbnail: a card's width, and the game's pictures' shape.
constexpr int kThumbnailWidth = 320;
constexpr int kThumbnailHeight = 240;

// The picture (a PNG the upload check passed) shrunk to fit kThumbnailWidth by
// kThumbnailHeight, each of its pixels the mean of the picture's pixels it covers; a picture
// already small enough is copied at its size. False when the picture cannot be read.
bool MakeThumbnail(const std::string& png, Thumbnail* thumbnail);
// The width and height a PNG's header gives; false when it is no PNG.
bool ReadPngSize(const std::string& png, int* width, int* height);

} // namespace Tovu
