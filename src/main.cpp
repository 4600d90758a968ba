// Entry point: start-up, then the frame loop until the window is closed.
#include "platform/fatal.hpp"

int main() { return 0; }
