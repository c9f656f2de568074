// The program's entry. Until the application frame lands this only checks that the build links.
int main() { return 0; }
