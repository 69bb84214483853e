#pragma once

// The program's main sequence: start the toolkit and COM, create the main
// window, run the message loop until it is closed, then release the automation
// references, shut COM down and destroy the window.
int runProgram(int& argc, char** argv);
