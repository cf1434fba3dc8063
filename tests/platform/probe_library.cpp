// A tiny library loaded at run time by the loader tests.
extern "C" int ProbeAnswer(int value) {
    return value * 2 + 1;
}
