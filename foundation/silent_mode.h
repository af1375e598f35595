#pragma once
// The engine's silent mode: a host that runs the engine without a user interface switches it on.
// Engine code that would show a message then writes it to the application log instead.

bool SilentMode();
void SetSilentMode(bool Value);
