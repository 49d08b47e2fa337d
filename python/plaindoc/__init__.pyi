from ._plaindoc import LARGEST_INPUT as LARGEST_INPUT
from ._plaindoc import LARGEST_UTF8_INPUT as LARGEST_UTF8_INPUT
from ._plaindoc import __version__ as __version__
from ._plaindoc import convert as convert
from ._plaindoc import convert_bytes as convert_bytes
from ._plaindoc import convert_file as convert_file
from ._plaindoc import read_input as read_input
