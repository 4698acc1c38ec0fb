// Prints the rows of one query on a database file as JSON (an array of
// objects, integers as numbers, everything else as text), read-only. Built by
// the browser suite with the C compiler and the system's SQLite, so that the
// tests read game.db the way the native tests do.
//   dbrows FILE SQL
#include <sqlite3.h>
#include <stdio.h>

static void printString(const unsigned char* text) {
  putchar('"');
  for (const unsigned char* c = text; *c; ++c) {
    if (*c == '"' || *c == '\\')
      printf("\\%c", *c);
    else if (*c < 0x20)
      printf("\\u%04x", *c);
    else
      putchar(*c);
  }
  putchar('"');
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: dbrows FILE SQL\n");
    return 2;
  }
  sqlite3* db = NULL;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK) {
    fprintf(stderr, "dbrows: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return 1;
  }
  sqlite3_stmt* statement = NULL;
  if (sqlite3_prepare_v2(db, argv[2], -1, &statement, NULL) != SQLITE_OK) {
    fprintf(stderr, "dbrows: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return 1;
  }
  int rows = 0;
  int status;
  putchar('[');
  while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
    printf(rows++ ? ",{" : "{");
    for (int c = 0; c < sqlite3_column_count(statement); ++c) {
      if (c) putchar(',');
      printString((const unsigned char*)sqlite3_column_name(statement, c));
      putchar(':');
      if (sqlite3_column_type(statement, c) == SQLITE_INTEGER)
        printf("%lld", (long long)sqlite3_column_int64(statement, c));
      else if (sqlite3_column_type(statement, c) == SQLITE_NULL)
        printf("null");
      else
        printString(sqlite3_column_text(statement, c));
    }
    putchar('}');
  }
  puts("]");
  const int failed = status != SQLITE_DONE;
  if (failed) fprintf(stderr, "dbrows: %s\n", sqlite3_errmsg(db));
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return failed;
}
