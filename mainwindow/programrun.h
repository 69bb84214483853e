#pragma once

// The program's main sequence: start the toolkit and COM, create the main
// window, run the message loop until it is closed, then release the automation
// references, shut COM down and destroy the window; where a preview is still
// being made, the process ends without waiting for it.
int runProgram(int& argc, char** argv);
