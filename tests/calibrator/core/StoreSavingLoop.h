#pragma once
// This test program run as a copy of the program that rewrites the store in a loop, on the tests'
// registry key, until it is ended: "--store-loop=record|list|edit --store-signal=EVENT" (the named event
// is set after every rewrite). For trying the program: "--store-key=App/Vendor", "--store-model=",
// "--store-controller=" (records only).

// The loop's exit code when the arguments ask for it (it never returns otherwise); -1 when they do not.
int RunStoreSavingLoopIfAsked(int argc, char** argv);

// Two records, two lists and two edits that the loop alternates between.
namespace StoreLoop
{
// Rows of controller P and Q in the first state (P: 3, Q: 5); the edit exchanges their names.
const unsigned kRowsOfP = 3;
const unsigned kRowsOfQ = 5;
} // namespace StoreLoop
