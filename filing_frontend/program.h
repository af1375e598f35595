#pragma once
// The program's run: the module start-ups, the program body (settings load, main window,
// message loop) and the module shut-downs in reverse order.

// Runs the whole program and returns the process's exit code.
int RunProgram(int argc, char** argv);

// The exit code of a run whose ERiC library cannot be used: the window showed why and closed.
inline constexpr int kEricLibraryUnusable = 2;

// The program body between the module start-ups and shut-downs; needs the application object.
// Returns 0 for a normal end, 1 when an error ended it (the error is shown and logged), and
// kEricLibraryUnusable when the window closed at once because the ERiC library cannot be used.
int RunProgramBody();
