"""What every script run inside Blender needs before it touches glTF.

Run as: blender -b --factory-startup --python SCRIPT -- ARGS
"""

import sys
import warnings

import numpy

# Blender 3.4's glTF add-on uses numpy.bool, which numpy 1.24 removed (it was
# an alias of the built-in bool). Define it only where it is missing, before
# the add-on is imported. Asking numpy 1.24 for the attribute warns that it
# will come back as numpy's own scalar type; the question is all we want.
with warnings.catch_warnings():
    warnings.simplefilter("ignore", FutureWarning)
    if not hasattr(numpy, "bool"):
        numpy.bool = bool


def script_arguments():
    """The arguments after Blender's "--"."""
    if "--" in sys.argv:
        return sys.argv[sys.argv.index("--") + 1:]
    return []


def fail(message):
    """Ends Blender with a failure status: an exception in a --python script
    only prints, and Blender would still exit 0."""
    print(f"error: {message}", file=sys.stderr)
    sys.stdout.flush()
    sys.stderr.flush()
    import os
    os._exit(1)
