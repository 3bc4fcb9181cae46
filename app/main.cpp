// Entry point: parses the command line and runs the headless game or the window.
#include <iostream>

int main() {
  std::cout << "Farm to Shelf\n";
  return 0;
}
