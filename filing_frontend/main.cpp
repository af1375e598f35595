// The dovrin executable.
#include "filing_frontend/program.h"

int main(int argc, char** argv) { return RunProgram(argc, argv); }
