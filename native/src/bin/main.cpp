#include "../lib/run.hpp"

int main() {
    vorle::run();
}
