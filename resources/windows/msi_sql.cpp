// msi-sql DATABASE SQLFILE: runs each line of SQLFILE that is not empty or a # comment as one statement on
// the Windows Installer database, then commits them all, or none when one fails. It adds to the MSI what
// wixl cannot write (the Environment table), through the system's own msi.dll.
#include <windows.h>
// msiquery.h needs the types of windows.h first.
#include <msiquery.h>

#include <cstdio>
#include <fstream>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fputs("usage: msi-sql DATABASE SQLFILE\n", stderr);
    return 2;
  }
  std::ifstream statements(argv[2]);
  if (!statements) {
    std::fprintf(stderr, "msi-sql: cannot read %ls\n", argv[2]);
    return 1;
  }
  MSIHANDLE db = 0;
  UINT r = MsiOpenDatabaseW(argv[1], MSIDBOPEN_TRANSACT, &db);
  if (r != ERROR_SUCCESS) {
    std::fprintf(stderr, "msi-sql: cannot open %ls (error %u)\n", argv[1], r);
    return 1;
  }
  std::string line;
  while (std::getline(statements, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    MSIHANDLE view = 0;
    r = MsiDatabaseOpenViewA(db, line.c_str(), &view);
    if (r == ERROR_SUCCESS) r = MsiViewExecute(view, 0);
    if (view) MsiCloseHandle(view);
    if (r != ERROR_SUCCESS) {
      std::fprintf(stderr, "msi-sql: error %u in: %s\n", r, line.c_str());
      MsiCloseHandle(db);  // without a commit: the database stays as it was
      return 1;
    }
  }
  r = MsiDatabaseCommit(db);
  MsiCloseHandle(db);
  if (r != ERROR_SUCCESS) {
    std::fprintf(stderr, "msi-sql: cannot commit %ls (error %u)\n", argv[1], r);
    return 1;
  }
  return 0;
}
