/*
 * Points one function that a loaded module imports at a replacement. It reaches the import
 * descriptors through the PE headers in memory, finds the library by a case-insensitive name and
 * the function by its exact name, then overwrites that function's slot in the import address
 * table. The previous address is returned, so a caller can forward to it and later restore it by
 * calling again with that address.
 */
#include "tests/scenarios/module_imports_win32.h"

#include <cstring>

namespace jolvent::test {

void* redirectImport(HMODULE module, const char* library, const char* name,
                     void* replacement) {
  auto* base = reinterpret_cast<BYTE*>(module);
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* entry =
           reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
       entry->Name != 0; ++entry) {
    // DLL names differ in case between import tables, so they are compared without case.
    if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), library) != 0)
      continue;
    // OriginalFirstThunk lists the names and FirstThunk the bound addresses; they are walked in
    // step, and a zero entry ends the list.
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      // An import by ordinal has no name to compare.
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      auto* byName =
          reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) != 0) continue;
      DWORD protection = 0;
      // The slot's page is made writable for the write, and its previous protection, saved here,
      // is put back afterwards.
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE,
                     &protection);
      void* original = reinterpret_cast<void*>(slots->u1.Function);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection,
                     &protection);
      // Stops at the first match in the first library that imports the name.
      return original;
    }
  }
  return nullptr;
}

}  // namespace jolvent::test
