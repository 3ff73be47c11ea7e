"""Reads named resources of a Windows module (PE file) on any system, without Windows."""
import struct

RESOURCE_DIRECTORY = 2  # index of the resource table among the optional header's data directories


class ModuleFormatError(Exception):
    pass


def _sections(data, pe):
    count, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    first = pe + 24 + optional_size
    return [struct.unpack_from("<8xIIII", data, first + 40 * i) for i in range(count)]


def _file_offset(sections, rva):
    for virtual_size, virtual_address, raw_size, raw_pointer in sections:
        if virtual_address <= rva < virtual_address + max(virtual_size, raw_size):
            return raw_pointer + rva - virtual_address
    raise ModuleFormatError("address 0x%x lies in no section" % rva)


def _entries(data, base, directory):
    named, numbered = struct.unpack_from("<12xHH", data, base + directory)
    for i in range(named + numbered):
        name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * i)
        if name & 0x80000000:
            length = struct.unpack_from("<H", data, base + (name & 0x7FFFFFFF))[0]
            start = base + (name & 0x7FFFFFFF) + 2
            name = data[start:start + 2 * length].decode("utf-16-le")
        yield name, target




def read_resources(path):
    """Returns {(type, name): bytes} for every resource of the module with a text type and name."""
    with open(path, "rb") as module:
        data = module.read()
    if data[:2] != b"MZ":
        raise ModuleFormatError("%s is not a Windows module" % path)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ModuleFormatError("%s is not a Windows module" % path)
    magic = struct.unpack_from("<H", data, pe + 24)[0]
    directories = pe + 24 + (112 if magic == 0x20B else 96)
    rva, size = struct.unpack_from("<II", data, directories + 8 * RESOURCE_DIRECTORY)
    resources = {}
    if not size:
        return resources
    sections = _sections(data, pe)
    base = _file_offset(sections, rva)
    for type_name, type_target in _entries(data, base, 0):
        if not isinstance(type_name, str) or not type_target & 0x80000000:
            continue
        for name, name_target in _entries(data, base, type_target & 0x7FFFFFFF):
            if not isinstance(name, str) or not name_target & 0x80000000:
                continue
            for _, leaf in _entries(data, base, name_target & 0x7FFFFFFF):
                data_rva, data_size = struct.unpack_from("<II", data, base + leaf)
                start = _file_offset(sections, data_rva)
                resources[(type_name.upper(), name.upper())] = data[start:start + data_size]
                break
    return resources


def resource_text(resources, resource_type, name):
    """The text of a resource up to its first NUL, or None when the module has no such resource."""
    found = resources.get((resource_type, name))
    if found is None:
        return None
    return found.split(b"\0", 1)[0].decode("utf-8")
