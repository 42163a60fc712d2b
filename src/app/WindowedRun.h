#pragma once

#include <cstdio>

#include "app/CommandLine.h"

namespace fl {

class Engine;
class RenderSystem;
class Window;

// Plays the game in its window until it is closed or the run's budget is spent. Frames keep the fixed
// length headless runs use and are paced to real time; frames run only to catch up are not drawn. A
// screenshot run is not paced: it draws its last frame only and writes it as a PNG.
int playWindowed(Engine& engine, Window& window, RenderSystem& render, const RunOptions& options,
                 std::FILE* err);

}  // namespace fl
