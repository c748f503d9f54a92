#pragma once
// Decoded images shared between the pictures that show them. Importing the
// same file again gives a new picture that refers to the image already
// decoded (a kOpSharedImage operation naming it by serial) instead of a
// picture holding its own copy of the pixels. Each picture made this way
// holds the image; the image goes when the last of them is killed. A byte
// copy of such a picture (HandToHand) holds nothing: it draws the image
// while some picture holds it, and nothing afterwards.

#include <string>
#include <string_view>
#include <vector>

#include "toolbox/Imaging.h"
#include "toolbox/QDPictures.h"

namespace qd {

// A new picture of `image` (its frame the image's size) that shares it under
// `key` (a file's identity; empty shares nothing by key); null when memory
// is short. `scaledCopies`, copies of the image already scaled as drawing
// scales it, are kept for the drawings at their sizes.
PicHandle NewSharedImagePicture(imaging::Image&& image, std::string key,
                                std::vector<imaging::Image>&& scaledCopies = {});
// A new picture of the image shared under `key`, or null when none is.
PicHandle NewPictureOfSharedImage(std::string_view key);

// The pixels (width * height words) of the shared image `serial`, or null.
const UInt32* SharedImagePixels(UInt32 serial, SInt32 width, SInt32 height);

// The picture is being killed: it stops holding the images it held.
void ReleaseSharedImages(PicHandle pic);

// How many shared images are alive.
size_t SharedImageCount();

}  // namespace qd
