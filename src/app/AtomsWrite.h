#pragma once
// How a save writes the atom currency: the count itself, or, when the count
// could not be read at start-up, a change added to whatever is stored (never
// a count made from a failed read).
struct AtomsWrite {
  AtomsWrite(int count) : value(count) {}  // NOLINT: a plain count converts
  static AtomsWrite change(int by) {
    AtomsWrite write(by);
    write.isChange = true;
    return write;
  }
  int value = 0;
  bool isChange = false;
};
