// main.cpp - placeholder entry point until the runner lands.
#include <cstdio>
int main() { std::puts("offroad"); return 0; }
