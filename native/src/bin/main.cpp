#include "../lib/run.hpp"

int main() {
    return vorle::run();
}
