// Prints the symbol buttons of one sub-page, a line each: "SpeedButtonN <hex of its bytes>", for
// end-to-end tests that click many of them and compare what landed.
#include <cstdio>
#include <cstdlib>

#include "app/buttons/symbol_catalogue.h"

int main(int argc, char** argv) {
    const int subPage = argc > 1 ? std::atoi(argv[1]) : 0;
    for (const kazelo::SymbolEntry& entry : kazelo::SymbolCatalogue()) {
        if (entry.subPage != subPage) continue;
        std::printf("%s %04x\n", entry.button().c_str(), entry.code);
    }
    return 0;
}
