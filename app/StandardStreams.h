#pragma once
// The program's standard streams. One closed when the program starts would be handed to
// the next file the game opens (a save, the trace), which the game's printing would then
// overwrite; and what never reached standard output must not end in success.

namespace app {

// First thing in main: a closed standard stream gets a stand-in. Standard output's
// refuses every write, so that what is printed there is found lost at the end.
void HoldStandardStreams();

// Last thing in main: flushes standard output. When something written there was lost
// (a full disk, a closed stream), says so on standard error and turns a successful
// `code` into a failure.
int FinishStandardOutput(int code);

}  // namespace app
