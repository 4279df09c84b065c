// The terminal: a Windows program with windows (linked with -mwindows) gets no console and no standard
// output that a command prompt shows, so there is nothing to print to.
#include "platform/platform.h"

TerminalWrite WriteToTerminal(const std::string &) { return TerminalWrite::NoTerminal; }
