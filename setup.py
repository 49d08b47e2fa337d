"""The extension module plaindoc._plaindoc for pip install --no-build-isolation .:
the engine's and the run's sources compiled into the module itself, as CMake builds
it, so that it holds the one engine of the process and needs no libplaindoc."""

import glob
import re

from setuptools import Extension, setup

with open("CMakeLists.txt", encoding="utf-8") as cmake:
    VERSION = re.search(r"project\(Plaindoc VERSION ([0-9.]+)", cmake.read()).group(1)

try:  # Debian's python3-pybind11, when installed; pybind11-dev's headers are in /usr/include
    import pybind11

    PYBIND11_INCLUDE = [pybind11.get_include()]
except ImportError:
    PYBIND11_INCLUDE = []

module = Extension(
    "plaindoc._plaindoc",
    sources=["python/plaindoc_module.cpp",
             *sorted(glob.glob("engine/**/*.cpp", recursive=True)),
             *sorted(glob.glob("batch/*.cpp"))],
    include_dirs=[".", "include", *PYBIND11_INCLUDE],
    define_macros=[("PLAINDOC_VERSION", f'"{VERSION}"')],
    extra_compile_args=["-std=c++20", "-fvisibility=hidden"],
    libraries=["utf8proc"],
    language="c++",
)

# Its own folder under build/, beside CMake's builds.
setup(version=VERSION, ext_modules=[module],
      options={"build": {"build_base": "build/python-setup"}})
