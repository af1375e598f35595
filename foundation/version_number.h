#pragma once
// Version numbers of client programs ("4.2.7.1193").

#include <QString>

struct TVersionNumber {
  int Major = 0;
  int Minor = 0;
  int Release = 0;
  int Build = 0;
};

// Reads up to four parts separated by "."; the first missing or bad part ends the reading and
// leaves it and the following parts 0. Never raises.
TVersionNumber StrToVersion(const QString& Text);
// A is greater than B, comparing Major, Minor, Release, then Build.
bool VersionIsNewer(const TVersionNumber& A, const TVersionNumber& B);
