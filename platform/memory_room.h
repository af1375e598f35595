#pragma once
// How much more the process may take in memory before an allocation fails: the room that the
// bounds on its address space (RLIMIT_AS) and on its data (RLIMIT_DATA) leave, and, where the
// system promises no more memory than it has (vm.overcommit_memory 2), what it may still promise.
// Elsewhere the system grants every allocation and ends a process that uses more than there is:
// nothing bounds the room then. Free of Qt.

#include <climits>

inline constexpr long long kUnboundedMemoryRoom = LLONG_MAX;

// The room in bytes; kUnboundedMemoryRoom where nothing bounds it.
long long MemoryRoom();
