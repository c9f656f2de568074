// The program that links the runtime and the platform layer without the game: it does nothing, its link is
// the check.
int main() {
    return 0;
}
