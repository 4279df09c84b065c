// The lint of the page's script (make test-web): the browser edition's JavaScript that runs in the page,
// each file in strict mode, no name that nothing declares, the page's own names listed below.
import js from "@eslint/js";
import globals from "globals";

// What emscripten's runtime gives the script around it (varnholt.js), and what the page's library sets up.
const runtime = { Module: "writable", addRunDependency: "readonly", removeRunDependency: "readonly",
                  abort: "readonly", ENV: "readonly", UTF8ToString: "readonly", lengthBytesUTF8: "readonly",
                  stringToUTF8: "readonly", _malloc: "readonly", VH: "readonly" };
// How a JavaScript library hands emscripten its parts (--js-library).
const library = { mergeInto: "readonly", LibraryManager: "readonly" };

const pageScript = ["platform/web/page.js", "platform/web/page/*.js", "platform/web/test_seam.js",
                    "tests/web/test-page.js"];

export default [
  // Only the page's script: the site's other scripts (web/, start.js) and the test drivers are not.
  { ignores: ["**/*.js", "**/*.mjs", ...pageScript.map((pattern) => "!" + pattern)] },
  {
    files: pageScript,
    ...js.configs.recommended,
    languageOptions: {
      ecmaVersion: 2020,
      sourceType: "script",
      globals: { ...globals.browser, ...runtime, ...library },
    },
    linterOptions: { reportUnusedDisableDirectives: "error" },
    rules: {
      ...js.configs.recommended.rules,
      strict: ["error", "global"],
      "no-var": "error",
      "prefer-const": "error",
      eqeqeq: ["error", "always"],
      "no-implicit-globals": "error",
      "no-shadow": "error",
    },
  },
];
