#pragma once

#include "core/Typeface.h"

#include <string>

namespace assetgen {

// Lays every PNG picture of `directory` out on one labelled sheet on a dark
// background (name and pixel size under each) and writes it to `outputPng`.
// Large pictures are shown reduced and marked so. Returns false on failure.
bool writeContactSheet(const std::string& directory, const std::string& outputPng, const Typeface& type);

}  // namespace assetgen
