#include <cstdio>

int main() {
    std::puts("klondike: under construction");
    return 0;
}
