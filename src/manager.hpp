#pragma once
// Sprite sheets named in "/files.yaml": the second loader of TextureAtlas,
// TextureAtlas::load_from_files_yaml, declared with the atlas in objects.hpp.

#include "objects.hpp"
