#pragma once

#include <functional>

class TForm1;

// The program's main sequence: start the toolkit and COM, create the main
// window, run the message loop until it is closed, then release the automation
// references, shut COM down and destroy the window. beforeLoop, when given, runs
// once the window exists, just before the loop starts.
int runProgram(int& argc, char** argv, const std::function<void(TForm1&)>& beforeLoop = {});
