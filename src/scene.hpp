#pragma once
// The program's scene types: the generic stack instanced over the Game.

#include "game.hpp"
#include "scene_stack.hpp"

namespace scenes {

using Scene = scene_stack::BasicScene<game::Game>;
using SceneChange = scene_stack::BasicSceneChange<game::Game>;
using SceneStack = scene_stack::BasicSceneStack<game::Game>;

}  // namespace scenes
