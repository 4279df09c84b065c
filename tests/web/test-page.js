// The test page's part of the runner: GoogleTest's arguments come from the page's address
// (test.html?arg=--gtest_filter=...), its output goes to the console, which the runner reads.
Module['arguments'] = new URLSearchParams(location.search).getAll('arg');
Module['print'] = function (text) { console.log(text); };
Module['printErr'] = function (text) { console.error(text); };
