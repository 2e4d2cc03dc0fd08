// Entry point of the Kalmoro server.
int main() { return 0; }
