// The command line: the two arguments a program on a Unix-like desktop is expected to answer on the
// terminal, without a window. Every other argument is ignored; the program reads none.
#include "shell/shell.h"

#include <string_view>

#ifndef VARNHOLT_VERSION
#error "VARNHOLT_VERSION is the project's version, given by the build"
#endif

const char *const programVersion = VARNHOLT_VERSION;

std::string commandLineAnswer(const std::vector<std::string> &arguments)
{
    for (const std::string &argument : arguments) {
        if (argument == "--version")
            return std::string("Varnholt ") + programVersion + "\n";
        if (argument == "--help") {
            return "Aufruf: varnholt [--help | --version]\n"
                   "\n"
                   "Varnholt entwirft Feuerwaffen nach den Konstruktionsregeln des Rollenspiels und\n"
                   "schreibt ihr Datenblatt waffe.txt in den aktuellen Ordner. Das Programm läuft als\n"
                   "Fenster mit Menü und Dialogen; andere Argumente beachtet es nicht.\n"
                   "\n"
                   "  --help     diese Übersicht ausgeben und beenden\n"
                   "  --version  die Version ausgeben und beenden\n"
                   "\n"
                   "Jeden Dialog beschreibt die Hilfe (Menü „Hilfe“ > „Hilfe“) und die\n"
                   "Handbuchseite varnholt(6).\n";
        }
    }
    return {};
}
