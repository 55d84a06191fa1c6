'''A few udisks2 objects for the volume service's tests, as a python-dbusmock template.

Run on a private bus:
    /usr/bin/python3 -m dbusmock --template mock_udisks2.py -p '{"card_mount_point": ...}'
with DBUS_SYSTEM_BUS_ADDRESS naming that bus.

The machine it pretends to be:
  - a USB card reader (removable media, can eject and power off) with a card: the whole card sdb without a
    file system, and its partition sdb1 holding a vfat file system labelled "CARD", mounted;
  - a second slot of that reader with a card whose file system is not mounted (sde1);
  - a fixed internal disk: sda2 with the root file system, sda3 with an ext4 data file system, both mounted;
  - a USB hard disk (sdc1, exfat, mounted): its drive can be unplugged, so udisks2 calls it Removable, but its
    medium is fixed (MediaRemovable false);
  - a USB flash stick whose medium is removable (sdf1, vfat, mounted);
  - a USB stick that the system runs from: its file system (sdd1) is mounted at "/".

Parameters (JSON):
  card_mount_point, fixed_mount_point, usb_disk_mount_point, stick_mount_point: where those file systems are
      mounted (folders that exist, so that their space can be read);
  card_device: the device of the card's file system, "/dev/sdb1" when not given;
  card_remount_point: where Mount mounts the card's file system again, card_mount_point when not given;
  failures: {"method": "message"}: each such udisks2 method fails with the message every time;
  busy: {"method": count}: each such udisks2 method fails with udisks2's DeviceBusy error for its first count
      calls (on any object), then does what it does.

The udisks2 methods called (Mount, Unmount, Format, Eject, PowerOff) are recorded in order, failed ones too;
GetActions on the org.freedesktop.DBus.Mock interface of /org/freedesktop/UDisks2 answers them as
(object path, method) pairs. Listing the objects is not recorded.
'''

import dbus

import dbusmock
from dbusmock import MOCK_IFACE

BUS_NAME = 'org.freedesktop.UDisks2'
MAIN_OBJ = '/org/freedesktop/UDisks2'
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

BLOCK_IFACE = 'org.freedesktop.UDisks2.Block'
FILESYSTEM_IFACE = 'org.freedesktop.UDisks2.Filesystem'
DRIVE_IFACE = 'org.freedesktop.UDisks2.Drive'


def path_bytes(path):
    '''A path as udisks2 gives it: bytes ending in NUL.'''
    return dbus.ByteArray(path.encode('UTF-8') + b'\0')


def mount_points(paths):
    return dbus.Array([path_bytes(p) for p in paths], signature='ay')


def action(mock, method, perform=None):
    '''A udisks2 method that is recorded, fails when the test planned so, and otherwise does perform.'''

    def call(obj, *_args):
        mock.actions.append((obj.path, method))
        if mock.busy.get(method, 0) > 0:
            mock.busy[method] -= 1
            raise dbus.exceptions.DBusException('target is busy',
                                                name='org.freedesktop.UDisks2.Error.DeviceBusy')
        if method in mock.failures:
            raise dbus.exceptions.DBusException(mock.failures[method],
                                                name='org.freedesktop.UDisks2.Error.Failed')
        return perform(obj) if perform else None

    return call


def add_drive(mock, name, removable, media_removable, connection_bus, ejectable, can_power_off):
    path = f'{MAIN_OBJ}/drives/{name}'
    mock.AddObject(path, DRIVE_IFACE, {
        'Id': dbus.String(name),
        'Removable': dbus.Boolean(removable),
        'MediaRemovable': dbus.Boolean(media_removable),
        'ConnectionBus': dbus.String(connection_bus),
        'Ejectable': dbus.Boolean(ejectable),
        'CanPowerOff': dbus.Boolean(can_power_off),
    }, [])
    drive = dbusmock.get_object(path)
    drive.AddMethod(DRIVE_IFACE, 'Eject', 'a{sv}', '', action(mock, 'Eject'))
    drive.AddMethod(DRIVE_IFACE, 'PowerOff', 'a{sv}', '', action(mock, 'PowerOff'))
    return path


def add_block(mock, name, drive, hint_system, device=None, id_type='', label=''):
    path = f'{MAIN_OBJ}/block_devices/{name}'
    mock.AddObject(path, BLOCK_IFACE, {
        'Device': path_bytes(device or f'/dev/{name}'),
        'Drive': dbus.ObjectPath(drive),
        'HintSystem': dbus.Boolean(hint_system),
        'IdUsage': dbus.String('filesystem' if id_type else ''),
        'IdType': dbus.String(id_type),
        'IdLabel': dbus.String(label),
    }, [])
    block = dbusmock.get_object(path)
    block.AddMethod(BLOCK_IFACE, 'Format', 'sa{sv}', '', action(mock, 'Format'))
    return block


def add_filesystem(mock, block, mounted_at, remount_at=None):
    '''Gives block a file system mounted at mounted_at (None: not mounted) that Mount mounts at remount_at.'''

    def set_mount_points(obj, paths):
        obj.props[FILESYSTEM_IFACE]['MountPoints'] = mount_points(paths)

    def mount(obj):
        set_mount_points(obj, [remount_at])
        return remount_at

    block.AddProperties(FILESYSTEM_IFACE, {'MountPoints': mount_points([mounted_at] if mounted_at else [])})
    block.AddMethod(FILESYSTEM_IFACE, 'Mount', 'a{sv}', 's', action(mock, 'Mount', mount))
    block.AddMethod(FILESYSTEM_IFACE, 'Unmount', 'a{sv}', '',
                    action(mock, 'Unmount', lambda obj: set_mount_points(obj, [])))


def load(mock, parameters):
    mock.actions = []
    mock.failures = dict(parameters.get('failures', {}))
    mock.busy = dict(parameters.get('busy', {}))

    card_mount_point = parameters['card_mount_point']
    reader = add_drive(mock, 'Card_Reader', removable=True, media_removable=True, connection_bus='usb',
                       ejectable=True, can_power_off=True)
    add_block(mock, 'sdb', reader, hint_system=False)
    card = add_block(mock, 'sdb1', reader, hint_system=False, device=parameters.get('card_device'),
                     id_type='vfat', label='CARD')
    add_filesystem(mock, card, card_mount_point, parameters.get('card_remount_point', card_mount_point))

    second_slot = add_drive(mock, 'Card_Reader_Slot_2', removable=True, media_removable=True,
                            connection_bus='usb', ejectable=True, can_power_off=True)
    add_filesystem(mock, add_block(mock, 'sde1', second_slot, hint_system=False, id_type='vfat'), None)

    internal = add_drive(mock, 'Internal_Disk', removable=False, media_removable=False, connection_bus='',
                         ejectable=False, can_power_off=False)
    add_filesystem(mock, add_block(mock, 'sda2', internal, hint_system=True, id_type='ext4'), '/')
    add_filesystem(mock, add_block(mock, 'sda3', internal, hint_system=True, id_type='ext4', label='DATA'),
                   parameters['fixed_mount_point'])

    usb_disk = add_drive(mock, 'USB_Disk', removable=True, media_removable=False, connection_bus='usb',
                         ejectable=False, can_power_off=True)
    add_filesystem(mock, add_block(mock, 'sdc1', usb_disk, hint_system=False, id_type='exfat', label='BACKUP'),
                   parameters['usb_disk_mount_point'])

    stick = add_drive(mock, 'USB_Stick', removable=True, media_removable=True, connection_bus='usb',
                      ejectable=True, can_power_off=True)
    add_filesystem(mock, add_block(mock, 'sdf1', stick, hint_system=False, id_type='vfat', label='STICK'),
                   parameters['stick_mount_point'])

    live_stick = add_drive(mock, 'Live_Stick', removable=True, media_removable=False, connection_bus='usb',
                           ejectable=False, can_power_off=True)
    add_filesystem(mock, add_block(mock, 'sdd1', live_stick, hint_system=False, id_type='ext4'), '/')


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='a(ss)')
def GetActions(self):
    '''The udisks2 methods called so far, in order, as (object path, method).'''
    return dbus.Array(self.actions, signature='(ss)')
