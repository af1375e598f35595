#pragma once
// Whether the program has room in memory to draw a window it has not drawn yet. The window
// system's fonts and Qt's drawing do not survive a want of memory: the font configuration that the
// first text loads ends the program where it finds no room, and Qt's drawing does so in other
// places. A window that a failing start or a long step shows (the box of the start's failure, the
// busy screen) is shown only where the room left to the program holds what drawing a first window
// takes many times over; elsewhere its text goes to standard error and the log alone. Where
// nothing bounds the room (no `ulimit -v` or `ulimit -d`, a system that promises memory it may not
// have) there is always room.

// What drawing a first window may take: the first box of a start measured 0.6 MiB of data and
// 0.7 MiB of address space with the fonts of a plain Debian 12; a system with many fonts maps
// more of the font configuration's caches.
inline constexpr long long kRoomToDraw = 16LL << 20;

// The room left (memory_room.h) with what the C library's heap holds free, against kRoomToDraw.
bool RoomToDraw();
