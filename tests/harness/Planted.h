// Libraries planted beside a program under the names of system libraries, as a downloaded
// program may find them in its folder: the fixture plantedlibrary.dll, which marks its loading
// ("<name>.dll.loaded" beside it), under each name, with Wine told to prefer a library on the
// search path for the programs named, as Windows does for every library that is not one of its
// known ones.
#pragma once

#include <string>
#include <vector>

namespace harness {

// The names planted (without ".dll"): the system's libraries that a program or the system's own
// libraries may load by name once the program runs. Not among them: those the loader maps
// before the program's first instruction (its imports and theirs), which no program can defend.
const std::vector<std::string>& PlantedLibraryNames();

// Plants every library of PlantedLibraryNames in `folder` (with its trailing backslash) and
// tells Wine to prefer them for each of `programs` ("setup.exe"); false when one could not be.
bool PlantLibraries(const std::string& folder, const std::vector<std::string>& programs);

// The planted libraries in `folder` that were loaded.
std::vector<std::string> PlantedLibrariesLoaded(const std::string& folder);

} // namespace harness
