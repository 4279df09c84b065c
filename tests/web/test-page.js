// The test page's part of the runner: GoogleTest's arguments and the environment come from the page's
// address (test.html?arg=--gtest_filter=...&env=NAME=VALUE), its output goes to the console, which the
// runner reads.
'use strict';

Module['arguments'] = new URLSearchParams(location.search).getAll('arg');
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  new URLSearchParams(location.search).getAll('env').forEach(function (setting) {
    const at = setting.indexOf('=');
    ENV[setting.substring(0, at)] = setting.substring(at + 1);
  });
});
Module['print'] = function (text) { console.log(text); };
Module['printErr'] = function (text) { console.error(text); };
