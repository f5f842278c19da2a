// A Modbus RTU slave that others wrote (libmodbus), for the tests of the real serial path:
//   zz-rtu-slave DEVICE SLAVE_ID
// serves DEVICE at 115200 8N1 until killed. Holding register n starts as 0x1000 + n (low 16 bits),
// input register n as 0x2000 + n, coil n is on when n is a multiple of 3, input n when even.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <modbus/modbus.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zz-rtu-slave DEVICE SLAVE_ID\n");
        return 2;
    }
    modbus_t* context = modbus_new_rtu(argv[1], 115200, 'N', 8, 1);
    if (!context || modbus_set_slave(context, std::atoi(argv[2])) != 0 || modbus_connect(context) != 0) {
        std::fprintf(stderr, "zz-rtu-slave: %s: %s\n", argv[1], modbus_strerror(errno));
        return 1;
    }
    constexpr int kPoints = 0x10000;
    modbus_mapping_t* mapping = modbus_mapping_new(kPoints, kPoints, kPoints, kPoints);
    for (int n = 0; n < kPoints; ++n) {
        mapping->tab_registers[n] = static_cast<uint16_t>(0x1000 + n);
        mapping->tab_input_registers[n] = static_cast<uint16_t>(0x2000 + n);
        mapping->tab_bits[n] = n % 3 == 0;
        mapping->tab_input_bits[n] = n % 2 == 0;
    }
    std::printf("serving\n");
    std::fflush(stdout);
    uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
    for (;;) {
        const int length = modbus_receive(context, query);
        if (length > 0)
            modbus_reply(context, query, length, mapping);
        else if (length == -1 && errno != EMBBADCRC && errno != EMBBADDATA && errno != ETIMEDOUT &&
                 errno != EINTR)
            break;
    }
    std::fprintf(stderr, "zz-rtu-slave: %s\n", modbus_strerror(errno));
    modbus_mapping_free(mapping);
    modbus_close(context);
    modbus_free(context);
    return 1;
}
