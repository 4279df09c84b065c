// The program's edition mark, "V1.02", as its window title ("Varnholt - Drevmark V1.02") and the last
// line of every data sheet ("Erstellt mit Varnholt V1.02") have always shown it. It is one of the
// program's fixed texts, like the sheet's labels: a release of the project (programVersion, "1.0.2", the
// package's number) changes neither the title nor the sheet.
#pragma once

// A macro, so that the title and the credit line stay single literals, joined at compile time.
#define VARNHOLT_EDITION_MARK "V1.02"
