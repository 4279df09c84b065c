// The designs the browser edition's end-to-end run goes through: the choices of the Windows run
// (tests/e2e/windows_driver.cpp), whose expected sheets lie in tests/e2e/golden/ under each design's
// name, and the two classes that run leaves out. Controls are named as the accessibility tree names them:
// by their role and their text; an edit field by its label, and the how-manyth of that label when two
// fields share it. `by` says how the user works the design: "keys" (the keyboard alone: Alt and the
// access keys for the menu, Tab to a control, Space, typing, Enter, Esc) or "clicks" (the mouse, typed
// text into a clicked field).

// A step's ending: "ok" presses the OK button (clicked, or reached by Tab and pressed with Space), "enter"
// and "escape" press that key, "close" clicks the dialog's close box.
export const step = (caption, choose = [], type = [], end = "ok") => ({ caption, choose, type, end });
const radio = (name) => ({ role: "radio", name });
const check = (name) => ({ role: "checkbox", name });
const edit = (name, text, nth = 0) => ({ name, text, nth });

// Every dialog of a full chain after the caliber dialog, a plain OK (or `end`) each unless chosen, up to
// `last`.
const chain = ["Feuerwaffen - Features", "Munitions Features", "Feuermodus", "Fireing Method", "Munitions Zufuhr",
               "Munitions Einfuhr", "Rückstoß Features", "Zielerfassung und Sicherheit", "Zielerfassung",
               "EndModifikatoren"];
function fullChain(chosen, last = "EndModifikatoren", end = "ok") {
  const steps = [];
  for (const caption of chain) {
    steps.push(chosen.find((s) => s.caption === caption) || step(caption, [], [], end));
    if (caption === last)
      break;
  }
  return steps;
}

// The "Neue Waffe" menu with its access key, and each class's item with its own.
const newWeapon = (item, key) => ({ menu: "Neue Waffe", menuKey: "w", item, key });

export const designs = [
  {
    // Every dialog ended with Enter, which presses the default OK button.
    name: "hold_out_by_enter", by: "keys", command: newWeapon("Hold Out", "h"),
    steps: [step("Hold Out - Kaliber", [radio(".40 (Schaden: 4M, 2 Schuss im Clip)")], [], "enter"),
            ...fullChain([
              step("Feuerwaffen - Features", [radio("Keramik Konstruktion"), check("Kompaktes Design")],
                   [edit("Level (max. 5):", "2", 1)], "enter"),
              step("Munitions Features", [radio("Weniger Munition")], [edit("Schuss:", "1")], "enter"),
            ], "EndModifikatoren", "enter")],
  },
  {
    name: "civilian_light_pistol", by: "keys", command: newWeapon("Leichte Pistole", "l"),
    steps: [step("Leichte Pistole - Kaliber", [radio("9mm (Schaden: 6L, 12 Schuss im Clip)")]),
            ...fullChain([
              step("Feuerwaffen - Features", [check("Aufsatz"), check("Kompaktes Design")],
                   [edit("Level (max. 5):", "1", 1)]),
              step("Feuermodus", [radio("Einzelschuss (EM)")]),
              step("Fireing Method", [radio("Recoil Operated")]),
              step("Rückstoß Features", [check("Persönlicher Griff (-1)"),
                                         radio("Gas Ventil (Benötigt \"Lauf\" Platz)")]),
              step("Zielerfassung und Sicherheit", [check("Transponder Sicherheitssystem")]),
              step("Zielerfassung", [radio("Nein"), check("Laserpointer")]),
              step("EndModifikatoren", [radio("Markenname (Ares, Colt, HK, Walther usw.)")]),
            ])],
  },
  {
    // The automatic pistol has no caliber dialog; its first feature dialog is closed by its close box.
    name: "automatic_pistol_closed_in_firearm_features", by: "clicks", command: newWeapon("Automatik", "a"),
    steps: [step("Feuerwaffen - Features", [radio("Keramik Konstruktion")], [edit("Level (max. 5):", "3", 0)],
                 "close")],
  },
  {
    // Esc in the targeting and security dialog: no later dialog shows.
    name: "heavy_pistol_cancelled_in_targsec", by: "keys", command: newWeapon("Schwere Pistole", "s"),
    steps: [step("Schwere Pistole - Kaliber", [radio(".357 (Schaden: 8M, 10 Schuss im Clip)")]),
            ...fullChain([
              step("Fireing Method", [radio("Blowback")]),
              step("Rückstoß Features", [check("interner Schalldämpfer installiert"),
                                         check("Shock Pads (Benötigen \"Stütze\" Platz)")],
                   [edit("Level (1 oder 2)", "1")]),
              step("Zielerfassung und Sicherheit", [check("Smartgunverbindung installiert"),
                                                    check("Transponder Sicherheitssystem")], [], "escape"),
            ], "Zielerfassung und Sicherheit")],
  },
  {
    name: "submachine_gun_external_link", by: "clicks", command: newWeapon("Maschinenpistole", "m"),
    steps: [step("Maschinenpistolen - Kaliber", [radio("10mm (Schaden: 7M, 15 Schuss im Clip)")]),
            ...fullChain([
              step("Zielerfassung und Sicherheit", [check("Smartgunverbindung installiert"), radio("Level 1"),
                                                    radio("Extern"), radio("Aufsatz")]),
              step("Zielerfassung", [radio("Ja"), radio("Restlichtverstärker")]),
              step("EndModifikatoren", [radio("Die Waffe ist SOTA")]),
            ])],
  },
  {
    // Esc in the caliber dialog does not stop the chain.
    name: "shotgun_caliber_cancelled", by: "keys", command: newWeapon("Shotgun", "o"),
    steps: [step("Shotgun - Kaliber", [radio("12 gauge (Schaden: 10S, 8 Schuss im Magazin)")], [], "escape"),
            ...fullChain([
              step("Feuerwaffen - Features", [radio("Stahlkonstruktion")]),
              step("Feuermodus", [check("Salvenmodus")]),
              step("Munitions Einfuhr", [radio("Magazin")], [edit("Level (max: 8 Sh, 16 Gew)", "3")]),
              step("EndModifikatoren", [radio("billiges Immitat")]),
            ])],
  },
  {
    name: "sporting_rifle_break_action", by: "keys", command: newWeapon("Sport Gewehr", "g"),
    steps: [step("Sportgewehr - Kaliber", [radio(".30-06 (Schaden: 7S, 5 Schuss im Magazin)")]),
            ...fullChain([
              step("Feuermodus", [radio("Halbautomatisch (HM)")]),
              step("Munitions Zufuhr", [radio("Reversed")]),
              step("Munitions Einfuhr", [radio("Klappmechanismus")], [edit("Anz. Läufe", "2")]),
              step("Rückstoß Features", [check("Persönlicher Griff (-1)"),
                                         check("interner Schalldämpfer installiert")]),
              step("EndModifikatoren", [radio("Der Markt ist überflutet mit der Waffe")]),
            ])],
  },
  {
    name: "sniper_rifle_revolver", by: "keys", command: newWeapon("Schaftschützengewehr", "c"),
    steps: [step("Scharfschützengewehr - Kaliber", [radio("7,62mm (Schaden: 14S, 10 Schuss im Magazin)")]),
            ...fullChain([
              step("Feuerwaffen - Features", [check("Stütze"), radio("Stahlkonstruktion")]),
              step("Munitions Einfuhr", [radio("Zylinder (\"Revolver\")")]),
              step("Zielerfassung", [radio("Ja"), radio("IR")]),
              step("EndModifikatoren", [radio("Die Waffe ist nicht mehr ganz SOTA")]),
            ])],
  },
  {
    // Something in every dialog and levels typed into five edit fields.
    name: "assault_rifle_fully_equipped", by: "clicks", command: newWeapon("Sturmgewehr", "r"),
    steps: [step("Strumgewehr - Kaliber", [radio(".308 (Schaden: 8S, 20 Schuss im Clip)")]),
            ...fullChain([
              step("Feuerwaffen - Features", [radio("Polymer Design"), check("Gewichtsreduzierung")],
                   [edit("Level (max. 5):", "2", 0)]),
              step("Munitions Features", [radio("Mehr Munition")], [edit("Schuss:", "10")]),
              step("Fireing Method", [radio("Gas Operated")]),
              step("Munitions Zufuhr", [radio("Top-Feed")]),
              step("Munitions Einfuhr", [radio("Clip (Std)")]),
              step("Rückstoß Features", [check("Persönlicher Griff (-1)"),
                                         radio("Verb. Gas Ventil (Benötigt \"Lauf\" Platz)"),
                                         check("Interner Mechanismus"),
                                         check("Shock Pads (Benötigen \"Stütze\" Platz)"),
                                         check("interner Schalldämpfer installiert")],
                   [edit("Level des GasVent (max. 3)", "2"), edit("Level (max. 5)", "3"),
                    edit("Level (1 oder 2)", "2")]),
              step("Zielerfassung und Sicherheit", [check("Smartgunverbindung installiert"), radio("Level 2"),
                                                    radio("Intern"), check("Biometrische Sicherheit"),
                                                    check("verbessertes System"),
                                                    check("Transponder Sicherheitssystem")]),
              step("Zielerfassung", [radio("Ja"), check("Laserpointer"), radio("Restlichtverstärker")]),
              step("EndModifikatoren", [radio("Markenname (Ares, Colt, HK, Walther usw.)")]),
            ])],
  },
];
